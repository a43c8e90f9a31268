# The committed icon is what tools/make_icon draws, byte for byte.
#   cmake -DTOOL=make_icon -DOUT=FILE -DCOMMITTED=res/tapstep.tif -P CheckIcon.cmake
get_filename_component(out_dir "${OUT}" DIRECTORY)
file(MAKE_DIRECTORY "${out_dir}")
execute_process(COMMAND "${TOOL}" "${OUT}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "make_icon failed (${status})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${OUT}" "${COMMITTED}" RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "${COMMITTED} is not what make_icon draws: run make_icon ${COMMITTED}")
endif()
