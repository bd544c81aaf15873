# Each folder of sources is one static library, so a module that does not build
# does not stop the others from building and testing. A folder without sources yet
# is an interface library that only carries its dependencies.

function(tarvi_module name)
  cmake_parse_arguments(M "" "DIR" "DEPS" ${ARGN})
  if(NOT M_DIR)
    set(M_DIR src/${name})
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${M_DIR}/*.cpp)
  file(GLOB hdrs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${M_DIR}/*.h)
  # The program's main.cpp sits beside the assembly it starts; it belongs to the executable only.
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  if(srcs)
    add_library(tarvi_${name} STATIC ${srcs} ${hdrs})
    target_include_directories(tarvi_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(tarvi_${name} PUBLIC ${M_DEPS})
  else()
    add_library(tarvi_${name} INTERFACE)
    target_include_directories(tarvi_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(tarvi_${name} INTERFACE ${M_DEPS})
  endif()
endfunction()

function(tarvi_core_module name)
  tarvi_module(${name} ${ARGN})
endfunction()

function(tarvi_gui_module name)
  tarvi_module(${name} ${ARGN})
endfunction()
