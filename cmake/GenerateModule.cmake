# Generates the module registration source (g_maxon) from project/module.def.
# Usage: cmake -DDEF=project/module.def -DOUT=generated/hxx/module_registration.cpp -P GenerateModule.cmake
file(STRINGS "${DEF}" lines)
set(id "")
set(frameworks "")
set(count 0)
foreach(line IN LISTS lines)
  string(STRIP "${line}" line)
  if(line STREQUAL "" OR line MATCHES "^#")
    continue()
  endif()
  if(line MATCHES "^id[ \t]+([A-Za-z0-9_.-]+)$")
    set(id "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^framework[ \t]+([A-Za-z0-9_.-]+)$")
    string(APPEND frameworks "    \"${CMAKE_MATCH_1}\",\n")
    math(EXPR count "${count} + 1")
  else()
    message(FATAL_ERROR "${DEF}: cannot read line: ${line}")
  endif()
endforeach()
if(id STREQUAL "" OR count EQUAL 0)
  message(FATAL_ERROR "${DEF}: needs an id line and at least one framework line")
endif()
set(content "// Generated from project/module.def by cmake/GenerateModule.cmake. Do not edit.
#include \"tapstep_host.h\"
#include \"export.h\"

static const char* const s_frameworks[] = {
${frameworks}};

extern \"C\" {
TS_EXPORT extern const TsModuleRecord g_maxon;
const TsModuleRecord g_maxon = {
    TS_MODULE_MAGIC, TS_API_VERSION, \"${id}\", ${count}, s_frameworks};
}
")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
  if(old STREQUAL content)
    return()
  endif()
endif()
file(WRITE "${OUT}" "${content}")
