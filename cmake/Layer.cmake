# A layer is an object library built from every source under its folders. Components register
# their types from static initialisers, so every object file must reach the executables:
# object libraries give them all (an archive would drop the unreferenced ones).
function(ss_layer name)
  cmake_parse_arguments(L "" "" "DIRS;DEPS;EXCLUDE" ${ARGN})
  set(sources)
  # A listed folder that does not exist yet, or holds no sources, adds nothing.
  foreach(dir ${L_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  foreach(ex ${L_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "${ex}")
  endforeach()
  if(NOT sources)
    # A layer whose folders hold no code yet still gives its users the include path.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${L_DEPS})
    return()
  endif()
  add_library(${name} OBJECT ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${L_DEPS})
  ss_warnings(${name})
endfunction()

# Links layers (each named explicitly: object libraries pass no objects on transitively).
function(ss_link_layers target)
  target_link_libraries(${target} PRIVATE ${ARGN})
endfunction()
