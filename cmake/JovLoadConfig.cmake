# jov_load_config(<target>): gives a Windows program the load configuration of cmake/load_config.cpp
# (dependencies of its imported DLLs from System32 only) and points the PE's load-configuration
# directory at it after linking, from the linker's map: GNU ld 2.40 leaves that directory empty.
# The step rewrites only those 8 bytes of the header, so the same sources still give the same bytes.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
function(jov_load_config target)
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/load_config.cpp)
  set(map ${CMAKE_CURRENT_BINARY_DIR}/${target}.map)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(symbol __load_config_used)  # 32-bit C symbols carry a leading underscore (the map leaves it out)
  else()
    set(symbol _load_config_used)
  endif()
  # Kept by the linker though nothing refers to it.
  target_link_options(${target} PRIVATE -Wl,--undefined=${symbol} -Wl,-Map=${map})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/set_load_config.py $<TARGET_FILE:${target}> ${map}
    VERBATIM)
endfunction()
