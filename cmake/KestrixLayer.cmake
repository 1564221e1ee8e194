# Each folder under src/ is one layer and one static library, and a layer may use only the layers above
# it (see CONTRIBUTING.md). A library's headers are reached as "<folder>/<header>.h" through a folder of
# the build tree that holds nothing but a link named after the layer. A target therefore sees the headers
# of exactly the layers it links, and an include that points the wrong way does not compile.

# Sets <out_var> to the include folder that exposes the current source folder as "<name>/".
function(kestrix_layer_include_dir name out_var)
  set(dir ${PROJECT_BINARY_DIR}/include/${name})
  file(MAKE_DIRECTORY ${dir})
  if(NOT EXISTS ${dir}/${name})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${dir}/${name} SYMBOLIC)
  endif()
  set(${out_var} ${dir} PARENT_SCOPE)
endfunction()

# kestrix_add_layer(<name> SOURCES <files...> USES <libraries...>)
# Adds the static library kestrix_<name> from the current source folder; it links USES publicly.
function(kestrix_add_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;USES")
  add_library(kestrix_${name} STATIC ${arg_SOURCES})
  kestrix_layer_include_dir(${name} include_dir)
  target_include_directories(kestrix_${name} PUBLIC ${include_dir})
  target_link_libraries(kestrix_${name} PUBLIC ${arg_USES} kestrix_options)
endfunction()
