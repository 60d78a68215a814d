# The browser build (emscripten). scripts/web configures it with the
# libraries it built from Debian's sources in one prefix, given as both
# CMAKE_PREFIX_PATH and CMAKE_FIND_ROOT_PATH (the toolchain searches only
# under its find roots).
#
# What differs from the desktop build:
#   - GL is WebGL 2, which the toolchain links by itself;
#   - saves go to the browser's IndexedDB (engine/store/BrowserStore), so
#     SQLite is not linked;
#   - the resources and the interface fonts as the build cut them (see
#     resources/fonts.xml) are packed into skyloop.data, under /resources
#     and /fonts;
#   - the program is app/WebMain.cpp, and the page around it comes from web/.

# The game throws and catches (content errors, the store); the toolchain's
# default would abort at the first throw.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# The toolchain's C++ library (libc++ 13) lacks pieces the game uses:
# <coroutine> under its C++20 name, std::bit_cast, and from_chars for
# floats. web-compat/ supplies them in front of the library's own headers,
# and keeps musl's PAGE_SIZE macro out of the game's names.
include_directories(SYSTEM BEFORE ${CMAKE_CURRENT_LIST_DIR}/web-compat)
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${CMAKE_CURRENT_LIST_DIR}/web-compat/no-page-size.h>")
# The compiler takes the coroutine names above for the old experimental
# ones and says so on every coroutine; it is the library's age, not the code.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)

find_library(SKYLOOP_WEB_STB stb REQUIRED)
find_path(SKYLOOP_WEB_STB_INCLUDE stb/stb_truetype.h REQUIRED)

# The renderer loads its entry points through the Khronos core profile
# header, which the toolchain does not ship. Debian's copy (libgl-dev) names
# the same WebGL 2 entry points and enum values, so the web build reads that
# one header from a folder of its own and everything else from the toolchain.
set(SKYLOOP_WEB_GL_HEADER /usr/include/GL/glcorearb.h)
if(NOT EXISTS ${SKYLOOP_WEB_GL_HEADER})
  message(FATAL_ERROR "${SKYLOOP_WEB_GL_HEADER} is missing: install libgl-dev")
endif()
configure_file(${SKYLOOP_WEB_GL_HEADER} ${CMAKE_BINARY_DIR}/gl-headers/GL/glcorearb.h COPYONLY)

add_library(skyloop_web_platform INTERFACE)
target_include_directories(skyloop_web_platform SYSTEM INTERFACE
  ${SKYLOOP_WEB_STB_INCLUDE} ${CMAKE_BINARY_DIR}/gl-headers)
target_link_libraries(skyloop_web_platform INTERFACE ${SKYLOOP_WEB_STB})

# The page: the program, its data package and the shell page in site/.
function(skyloop_add_web_page)
  set(site ${CMAKE_BINARY_DIR}/site)
  set(web ${CMAKE_SOURCE_DIR}/web)
  add_executable(skyloop ${CMAKE_SOURCE_DIR}/app/WebMain.cpp)
  target_link_libraries(skyloop PRIVATE skyloop_app)
  set_target_properties(skyloop PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${site})

  file(GLOB_RECURSE resources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/*)
  add_dependencies(skyloop skyloop_fonts)
  set_property(TARGET skyloop PROPERTY LINK_DEPENDS ${web}/store.js ${resources} ${SKYLOOP_CUT_FONTS}/manifest.txt)

  file(WRITE ${CMAKE_BINARY_DIR}/sdl-js-functions.txt [[$autoResumeAudioContext
$dynCall
]])
  target_link_options(skyloop PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sENVIRONMENT=web
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free
    -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
    # SDL's audio and main loop code call these from its inline JavaScript.
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/sdl-js-functions.txt
    "SHELL:--pre-js ${web}/store.js"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/resources@/resources"
    "SHELL:--exclude-file '*.md'"
    "SHELL:--preload-file ${SKYLOOP_CUT_FONTS}@/fonts")

  foreach(file index.html page.js manifest.webmanifest)
    configure_file(${web}/${file} ${site}/${file} COPYONLY)
  endforeach()
endfunction()
