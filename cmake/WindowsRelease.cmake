# How JOV10S.exe is compiled and linked: small (it is read from a disc) and the same bytes from the
# same source wherever it is built.
#
# Size: each function and datum in its own section so the linker drops what nothing calls, then
# link-time optimisation across all libraries. Statics need no locking (one GUI thread), which keeps
# the threads library's once-and-condition machinery out.
add_compile_options(-ffunction-sections -fdata-sections -fno-threadsafe-statics)
# Size over speed beyond -Os (GCC 12's -Oz: shorter encodings, such as a constant pushed and popped
# into a register); link-time optimisation keeps each function's own level.
foreach(language C CXX)
  string(REPLACE "-Os" "-Oz" CMAKE_${language}_FLAGS_MINSIZEREL "${CMAKE_${language}_FLAGS_MINSIZEREL}")
endforeach()
# No run-time type information: a type name and record per polymorphic class, and dynamic_cast's
# machinery, for what components answer themselves (Component::castTo). Exceptions keep theirs.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fno-rtti>)
add_link_options(-Wl,--gc-sections)
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  # 32-bit Windows keeps the stack 4-byte aligned, and this program uses no SSE: without the 16-byte
  # alignment GCC would keep by default, calls lose their padding and functions their realignment.
  # Set at link time too, where link-time optimisation makes the code.
  add_compile_options(-mpreferred-stack-boundary=2)
  add_link_options(-mpreferred-stack-boundary=2)
endif()
set(CMAKE_INTERPROCEDURAL_OPTIMIZATION ON)
# One partition: GCC 12 for MinGW stops with an internal error when LTO splits the program (and one
# partition gives the same code whatever the number of jobs).
add_link_options(-flto-partition=one)

# Reproducible: no build folder in the file (macros such as __FILE__ see paths relative to the tree),
# no link time in the PE header.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}/= -ffile-prefix-map=${PROJECT_BINARY_DIR}/=)
add_link_options(-Wl,--no-insert-timestamp)
