# The artist's help document, TapStep.pdf, typeset from docs/TapStep.ms.
#
#   include(cmake/HelpDoc.cmake)
#   tapstep_help_pdf(${CMAKE_BINARY_DIR}/plugins/TapStep/TapStep.pdf)
#
# adds the custom command that makes the PDF and the target help_pdf (part of
# the default build). The same file is also the build step itself, run as
# `cmake -DGROFF=... -DSRC=... -DOUT=... -DEPOCH=... -P HelpDoc.cmake`, so that
# the output goes to a file without relying on a shell for redirection.

if(CMAKE_SCRIPT_MODE_FILE)
  foreach(var GROFF SRC OUT EPOCH)
    if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
      message(FATAL_ERROR "HelpDoc.cmake: -D${var}=... is missing")
    endif()
  endforeach()
  # gropdf stamps CreationDate/ModDate from SOURCE_DATE_EPOCH; a fixed value
  # makes the PDF byte-identical from build to build. 0 counts as unset there.
  set(ENV{SOURCE_DATE_EPOCH} "${EPOCH}")
  set(ENV{LC_ALL} "C")
  set(tmp "${OUT}.tmp")
  # -t: tbl for the modifier-key table. Paper fixed so /etc/papersize of the
  # building machine does not leak into the result.
  execute_process(
    COMMAND "${GROFF}" -t -ms -Tpdf -dpaper=a4 -P-pa4 "${SRC}"
    OUTPUT_FILE "${tmp}"
    ERROR_VARIABLE err
    RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    file(REMOVE "${tmp}")
    message(FATAL_ERROR "groff failed on ${SRC} (${rc}):\n${err}")
  endif()
  if(NOT err STREQUAL "")
    # Warnings usually mean broken markup; show them but keep the document.
    message(WARNING "groff on ${SRC}:\n${err}")
  endif()
  file(RENAME "${tmp}" "${OUT}")
  return()
endif()

include_guard(GLOBAL)

set(_TAPSTEP_HELPDOC_SCRIPT "${CMAKE_CURRENT_LIST_FILE}")
set(_TAPSTEP_HELPDOC_SOURCE "${CMAKE_CURRENT_LIST_DIR}/../docs/TapStep.ms")
cmake_path(NORMAL_PATH _TAPSTEP_HELPDOC_SOURCE)

# 2023-01-01 00:00:00 UTC. An outer SOURCE_DATE_EPOCH (distribution builds)
# takes precedence when present at configure time.
if(DEFINED ENV{SOURCE_DATE_EPOCH} AND NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL ""
   AND NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "0")
  set(_tapstep_doc_epoch_default "$ENV{SOURCE_DATE_EPOCH}")
else()
  set(_tapstep_doc_epoch_default 1672531200)
endif()
set(TAPSTEP_DOC_EPOCH "${_tapstep_doc_epoch_default}" CACHE STRING
    "Date stamped into TapStep.pdf, in seconds since 1970 (not 0)")

function(tapstep_help_pdf OUT_PDF)
  if(TARGET help_pdf)
    message(FATAL_ERROR "tapstep_help_pdf: the target help_pdf exists already")
  endif()
  if(NOT TAPSTEP_DOC_EPOCH MATCHES "^[1-9][0-9]*$")
    message(FATAL_ERROR
      "TAPSTEP_DOC_EPOCH must be a positive whole number of seconds, "
      "not '${TAPSTEP_DOC_EPOCH}'")
  endif()
  find_program(TAPSTEP_GROFF groff)
  if(NOT TAPSTEP_GROFF)
    message(FATAL_ERROR
      "groff was not found; it is needed to build TapStep.pdf "
      "(Debian: apt-get install groff)")
  endif()

  cmake_path(ABSOLUTE_PATH OUT_PDF BASE_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
             NORMALIZE OUTPUT_VARIABLE out)
  cmake_path(GET out PARENT_PATH out_dir)

  add_custom_command(
    OUTPUT "${out}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${out_dir}"
    COMMAND "${CMAKE_COMMAND}"
            "-DGROFF=${TAPSTEP_GROFF}"
            "-DSRC=${_TAPSTEP_HELPDOC_SOURCE}"
            "-DOUT=${out}"
            "-DEPOCH=${TAPSTEP_DOC_EPOCH}"
            -P "${_TAPSTEP_HELPDOC_SCRIPT}"
    DEPENDS "${_TAPSTEP_HELPDOC_SOURCE}" "${_TAPSTEP_HELPDOC_SCRIPT}"
    COMMENT "Typesetting the help document ${out}"
    VERBATIM)
  add_custom_target(help_pdf ALL DEPENDS "${out}")
endfunction()
