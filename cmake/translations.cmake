# Brings a translation file up to date with the texts the editor's sources mark, as lupdate does,
# the same way for `update_translations` and for the test that the committed file is current.
#   cmake -D LUPDATE=... -D SOURCES=<folder> -D TS=<file> [-D CHECK_AGAINST=<committed file>] -P translations.cmake
# With CHECK_AGAINST, TS is a scratch copy of it: the run fails when the update changed it, or
# when it holds a text without a translation or one whose source text is gone.
if(DEFINED CHECK_AGAINST)
  configure_file("${CHECK_AGAINST}" "${TS}" COPYONLY)
endif()
# lupdate remarks on C++ it does not follow (definitions of classes it has not seen); only a
# failure is worth showing.
execute_process(COMMAND "${LUPDATE}" -silent -no-obsolete -locations none "${SOURCES}" -ts "${TS}"
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE remarks)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lupdate failed (${status}):\n${remarks}")
endif()
if(NOT DEFINED CHECK_AGAINST)
  return()
endif()
file(READ "${TS}" updated)
file(READ "${CHECK_AGAINST}" committed)
if(NOT updated STREQUAL committed)
  message(FATAL_ERROR "${CHECK_AGAINST} is not what lupdate makes of the sources: run "
                      "`cmake --build BUILD --target update_translations` and translate what it adds.")
endif()
string(REGEX MATCHALL "<source>[^<]*</source>[ \t\r\n]*<translation type=\"(unfinished|vanished|obsolete)\"" left "${updated}")
if(left)
  string(REPLACE ";" "\n" left "${left}")
  message(FATAL_ERROR "${CHECK_AGAINST} holds texts without a translation:\n${left}")
endif()
