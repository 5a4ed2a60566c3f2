# Sourced by the tests that end the game by a signal. await_end PID TRIES
# STEP: looks every STEP seconds, at most TRIES times, whether the game's
# process PID (a child of the calling shell) has ended, and sets `status` to
# its exit status; `status` stays empty if it is still running.
await_end() {
  status=
  for _ in $(seq 1 "$2"); do
    if ! kill -0 "$1" 2>/dev/null; then
      wait "$1"
      status=$?
      return 0
    fi
    sleep "$3"
  done
}
