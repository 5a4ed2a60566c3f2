cmake_minimum_required(VERSION 3.25)
# Draws the pictures into DRAWN and compares them with the committed ones in
# COMMITTED: the same PNG files, byte for byte (the scalable icon.svg is
# drawn by hand and not compared).
#   cmake -DDRAW=draw_pictures -DCOMMITTED=dir -DDRAWN=dir -P ComparePictures.cmake
file(REMOVE_RECURSE "${DRAWN}")
execute_process(COMMAND "${DRAW}" "${DRAWN}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "draw_pictures failed: ${status}")
endif()

file(GLOB committed RELATIVE "${COMMITTED}" "${COMMITTED}/*.png")
file(GLOB drawn RELATIVE "${DRAWN}" "${DRAWN}/*.png")
set(faults "")
foreach(name IN LISTS committed)
  if(NOT name IN_LIST drawn)
    string(APPEND faults "\n  ${name}: committed, but no longer drawn")
    continue()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${COMMITTED}/${name}" "${DRAWN}/${name}"
    RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    string(APPEND faults "\n  ${name}: drawn differently from the committed file")
  endif()
endforeach()
foreach(name IN LISTS drawn)
  if(NOT name IN_LIST committed)
    string(APPEND faults "\n  ${name}: drawn, but not committed")
  endif()
endforeach()
if(faults)
  message(FATAL_ERROR "The pictures in assets/pictures are not what assets/tools/draw_pictures.cpp draws "
    "(run assets/make-assets.sh, or mend the drawing):${faults}")
endif()
list(LENGTH committed count)
message(STATUS "${count} pictures drawn as committed")
