# The libraries of the browser build, under the names the native build gets from pkg-config and
# CMake's find modules, so the targets above link them the same way. Each is a static library
# of GLIMMERLY_WEB_PREFIX, linked by its full path: emscripten's own "ports" of SDL would try to
# download their sources.
if(NOT GLIMMERLY_WEB_PREFIX OR NOT EXISTS "${GLIMMERLY_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "GLIMMERLY_WEB_PREFIX must name the folder scripts/web-deps.sh built")
endif()
set(_web_include "${GLIMMERLY_WEB_PREFIX}/include")
set(_web_lib "${GLIMMERLY_WEB_PREFIX}/lib")

function(glimmerly_web_library name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(file ${ARGN})
    list(APPEND libs "${_web_lib}/${file}")
  endforeach()
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${_web_include};${_web_include}/SDL2"
    INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()

# Order matters for static libraries: users before what they use.
glimmerly_web_library(PkgConfig::SDL2_MIXER libSDL2_mixer.a)
glimmerly_web_library(PkgConfig::SDL2_TTF libSDL2_ttf.a libfreetype.a)
glimmerly_web_library(PkgConfig::SDL2 libSDL2.a)
glimmerly_web_library(PkgConfig::GLES)
glimmerly_web_library(PkgConfig::TURBOJPEG libturbojpeg.a)
glimmerly_web_library(PNG::PNG libpng16.a libz.a)
glimmerly_web_library(nlohmann_json::nlohmann_json)
glimmerly_web_library(pugixml::pugixml libpugixml.a)

# The game's readers catch the exceptions of the JSON parser; without this flag emscripten
# would turn every throw into an abort of the page.
add_compile_options(-fexceptions -sUSE_SDL=0)
add_link_options(-fexceptions)
# No threads in the page: the few users of threads fall back to the page's own thread.
glimmerly_web_library(Threads::Threads)
glimmerly_web_library(ZLIB::ZLIB libz.a)
