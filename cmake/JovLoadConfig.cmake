# jov_load_config(<target>): gives a Windows program the load configuration of cmake/load_config.cpp
# (dependencies of its imported DLLs from System32 only) and points the PE's load-configuration
# directory at it after linking (found by its bytes): GNU ld 2.40 leaves that directory empty.
# The step rewrites only those 8 bytes of the header, so the same sources still give the same bytes.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
function(jov_load_config target)
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/load_config.cpp)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(symbol __load_config_used)  # 32-bit C symbols carry a leading underscore
  else()
    set(symbol _load_config_used)
  endif()
  # Kept by the linker though nothing refers to it.
  target_link_options(${target} PRIVATE -Wl,--undefined=${symbol})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/set_load_config.py $<TARGET_FILE:${target}>
    VERBATIM)
endfunction()
