# Starts the game with ARGS ("|" between arguments), saving its window to
# SHOT, and fails unless it quits cleanly, its window was EXPECT_SIZE
# (WIDTHxHEIGHT) and, when EXPECT_STDERR is given, its error output holds it.
string(REPLACE "|" ";" args "${ARGS}")
file(REMOVE ${SHOT})
execute_process(COMMAND ${GAME} ${args} --quit-after 300 --screenshot ${SHOT}
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the game exited with ${rc}:\n${err}")
endif()
if(DEFINED EXPECT_STDERR AND NOT err MATCHES "${EXPECT_STDERR}")
  message(FATAL_ERROR "no \"${EXPECT_STDERR}\" in its error output:\n${err}")
endif()
if(NOT EXISTS ${SHOT})
  message(FATAL_ERROR "no screenshot written:\n${err}")
endif()
# A PNG's width and height are the big-endian words at bytes 16 and 20.
file(READ ${SHOT} header OFFSET 16 LIMIT 8 HEX)
string(SUBSTRING "${header}" 0 8 width_hex)
string(SUBSTRING "${header}" 8 8 height_hex)
math(EXPR width "0x${width_hex}")
math(EXPR height "0x${height_hex}")
if(NOT "${width}x${height}" STREQUAL "${EXPECT_SIZE}")
  message(FATAL_ERROR "the window was ${width}x${height}, not ${EXPECT_SIZE}")
endif()
message(STATUS "the window was ${width}x${height}")
