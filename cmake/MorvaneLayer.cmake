# morvane_add_layer(NAME SOURCES... [LINKS layer...]): one static library per layer of the code.
# A layer's public headers live in src/<layer>/include/<layer>/ and are included as
# "<layer>/header.h"; a layer sees only its own headers and those of the layers it links, so an
# include of a layer above it fails to compile.
function(morvane_add_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 layer "" "" "SOURCES;LINKS")
  add_library(morvane_${name} STATIC ${layer_SOURCES})
  target_include_directories(morvane_${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
  target_link_libraries(morvane_${name} PRIVATE morvane_warnings)
  foreach(below ${layer_LINKS})
    target_link_libraries(morvane_${name} PUBLIC morvane_${below})
  endforeach()
endfunction()
