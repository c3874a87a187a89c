# jov_delay_import(<target> <dll>...): links <target> with system DLLs (names without ".dll") through
# delay-load import libraries, so that those DLLs stay out of the import table and are loaded at
# their first use, through the program's delay-load hook, from the system folder only. Each library
# is made at configure time from the toolchain's own import library of that DLL.
function(jov_delay_import target)
  string(REGEX REPLACE "nm$" "dlltool" dlltool "${CMAKE_NM}")
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(machine i386)
    set(imp_prefix "__imp__")  # i686 symbols carry a leading underscore and stdcall's @N
  else()
    set(machine i386:x86-64)
    set(imp_prefix "__imp_")
  endif()
  foreach(dll IN LISTS ARGN)
    find_library(jov_import_${dll} NAMES lib${dll}.a REQUIRED NO_CACHE)
    execute_process(COMMAND "${CMAKE_NM}" "${jov_import_${dll}}" OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCHALL " I ${imp_prefix}[A-Za-z0-9_@]+" imports "${symbols}")
    set(def "LIBRARY ${dll}.dll\nEXPORTS\n")
    foreach(import IN LISTS imports)
      string(REPLACE " I ${imp_prefix}" "" name "${import}")
      string(APPEND def "${name}\n")
    endforeach()
    set(def_file ${PROJECT_BINARY_DIR}/delay-import/${dll}.def)
    set(lib_file ${PROJECT_BINARY_DIR}/delay-import/lib${dll}_delay.a)
    file(WRITE ${def_file} "${def}")
    execute_process(COMMAND "${dlltool}" -m ${machine} -k -d ${def_file} -D ${dll}.dll -y ${lib_file}
                    COMMAND_ERROR_IS_FATAL ANY)
    target_link_libraries(${target} PUBLIC ${lib_file})
  endforeach()
endfunction()
