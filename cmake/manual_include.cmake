# cmake -DPROGRAM=... -DSTATIC=... -DOUT=... -P manual_include.cmake
# The manual page's extra sections: the written ones, then the terminal game's commands as
# `fieldops help play` lists them, so the page never drifts from the program.
execute_process(COMMAND ${PROGRAM} help play OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} help play failed")
endif()
string(FIND "${help}" "Commands (one a line" at)
if(at LESS 0)
  message(FATAL_ERROR "`fieldops help play` lists no commands")
endif()
string(SUBSTRING "${help}" ${at} -1 commands)
# roff: a leading dot or quote would be a request, a backslash an escape, a dash a hyphen.
string(REPLACE "\\" "\\e" commands "${commands}")
string(REPLACE "-" "\\-" commands "${commands}")
string(REGEX REPLACE "\n([.'])" "\n\\\\&\\1" commands "${commands}")
file(READ ${STATIC} written)
file(WRITE ${OUT} "${written}\n[TERMINAL COMMANDS]\n.nf\n${commands}.fi\n")
