#pragma once
// The preferences of the additions, kept in the desktop's configuration
// folder (never in KORODA.INI, which keeps its fourteen lines): the
// computers' pace as the user last chose it, whether the strategy board
// was open when the table last closed, and which seats 名人 plays.
//
// Kept with the same care as KORODA.INI: only a regular file of at most
// kPreferencesFileMaxBytes is read, and only a regular file is replaced.
// Anything else of that name (a pipe, a device, a folder, a link to one, a
// file far larger than this program writes) is left as it is for the rest
// of the run, which plays with the defaults and keeps its own choices to
// itself.

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <optional>

#include "Pace.h"
#include "Settings.h"

namespace koroda {

// Which seats 名人 plays, by seat 1 to 4 (element 0 unused). KORODA.INI knows
// such a seat as AUTO-普通; the mark says that 名人 plays it instead.
using MeijinMarks = std::array<bool, kSeats + 1>;

// A mark holds only for a seat that `settings` make AUTO-普通: a settings
// file that makes it a person or another temperament clears it.
void KeepMarksWithKinds(MeijinMarks& marks, const Settings& settings);

// Some hundred bytes are what this program writes; a file this large is not
// one of its own, and is read neither into memory nor at all.
inline constexpr qsizetype kPreferencesFileMaxBytes = 1024 * 1024;

struct PreferencesSave {
    enum class Outcome {
        Saved,
        Busy,        // another game holds the lock: kept, for SavePending to try again
        NotWritten,  // the new file could not be written or put in place
        LeftAlone,   // the file there is not one this program may replace (Fault())
    };
    Outcome outcome = Outcome::Saved;
    // What the user is told was not kept, when it is NotWritten.
    QString notSaved;
    explicit operator bool() const { return outcome == Outcome::Saved; }
};

class PreferencesFile {
  public:
    enum class Fault {
        None,
        NotOurs,   // no regular file: a folder, pipe, device, socket, or a link to one
        TooLarge,  // over kPreferencesFileMaxBytes
        NotRead,   // it could not be read
    };

    // preferences.ini in the desktop's configuration folder for this program.
    static QString DefaultPath();

    explicit PreferencesFile(QString path = DefaultPath()) : m_path(std::move(path)) {}
    const QString& Path() const { return m_path; }

    // The standard pace when nothing (or nothing this program wrote) is stored.
    Pace ComputersPace() const;
    // Each save reads the file again under a lock beside it and writes what
    // it found with its own keys changed, so that two games open at once
    // keep each other's choices. Another game holds that lock only for the
    // moment of its own save, and the window's thread may not wait for it:
    // a save waits at most `lockWaitMs`, and then keeps what it was asked
    // (Busy) for the next save or SavePending, the latest of each value
    // winning. What a save writes, it writes with everything still pending.
    PreferencesSave SaveComputersPace(Pace pace, int lockWaitMs = 0);

    // What keeps the file from being read or written, as the first look
    // found it or a save since: from then on it is left as it is.
    Fault FileFault() const;

    // Closed when nothing (or nothing this program wrote) is stored.
    bool StrategyBoardOpen() const;
    PreferencesSave SaveStrategyBoardOpen(bool open, int lockWaitMs = 0);

    // The marks go with the KORODA.INI they were saved beside, as that file
    // goes with its folder: they are kept with the file's full name, and
    // hold only while that same file is there and was read into `settings`.
    // A folder of its own, a KORODA.INI deleted to start afresh, or a seat
    // the file no longer makes AUTO-普通 gets no mark.
    MeijinMarks MeijinSeats(const Settings& settings) const;
    // Saved as KORODA.INI is, when the game ends: whoever writes KORODA.INI
    // last also leaves the marks that go with it.
    PreferencesSave SaveMeijinSeats(const MeijinMarks& marks, int lockWaitMs = 0);

    // What saves that found the lock held keep, tried again; Saved when
    // nothing is pending. Whatever the outcome but Busy, nothing is pending
    // afterwards.
    PreferencesSave SavePending(int lockWaitMs = 0);
    // Gives up what is pending: what the user is told was not kept.
    QString DropPending();

  private:
    // The value stored under group/key, as QSettings would read it.
    std::optional<QString> Value(const char* group, const char* key) const;
    void LookOnce() const;
    struct Entry {
        const char* group;
        QByteArray key;
        QByteArray value;      // as the file writes it
        const char* notSaved;  // what the user is told when it is lost
    };
    PreferencesSave Save(const QList<Entry>& entries, int lockWaitMs);
    PreferencesSave Write(const QList<Entry>& entries, int lockWaitMs);

    QString m_path;
    // What the file held when it was last read or written.
    mutable QByteArray m_content;
    mutable bool m_looked = false;
    mutable Fault m_fault = Fault::None;
    // What saves that found the lock held were asked to keep.
    QList<Entry> m_pending;
};

// What the user is told, once in a run, when the file is left as it is.
QString PreferencesFaultText(PreferencesFile::Fault fault, const QString& path);

// What the user is told when the pace could not be kept.
inline constexpr char kPaceNotSavedText[] =
    "コンピュータの速さを保存できませんでした。\n次に起動したときは前の速さに戻ります。";

// What the user is told when the strategy board's state could not be kept.
inline constexpr char kBoardNotSavedText[] =
    "作戦ボードを開いているかどうかを保存できませんでした。\n"
    "次に起動したときは、前に保存したとおりになります。";

// What the user is told when the marks could not be kept.
inline constexpr char kMeijinNotSavedText[] =
    "名人が受け持つ席を保存できませんでした。\n"
    "次に起動したときは、その席はAUTO-普通になります。";

}  // namespace koroda
