# The browser build's libraries: every one compiled with emscripten by scripts/web-deps.sh into
# WEB_PREFIX; nlohmann-json's headers as Debian packages them.
set(WEB_PREFIX "" CACHE PATH "Folder of the browser build's libraries, as scripts/web-deps.sh prints it")
if(NOT EXISTS "${WEB_PREFIX}/.complete")
  message(FATAL_ERROR "WEB_PREFIX='${WEB_PREFIX}' holds no finished build of scripts/web-deps.sh")
endif()
# The SDL headers of emscripten's own sysroot are older ones: ours come first.
add_library(web_libraries INTERFACE)
target_include_directories(web_libraries INTERFACE ${WEB_PREFIX}/include ${WEB_PREFIX}/include/SDL2
                           ${WEB_PREFIX}/include/cairo)
foreach(library SDL2_image SDL2_ttf SDL2_mixer SDL2 png16 jpeg freetype vorbisfile vorbis ogg cairo pixman-1 zip z)
  target_link_libraries(web_libraries INTERFACE ${WEB_PREFIX}/lib/lib${library}.a)
endforeach()
set(PLATFORM_LIBRARIES web_libraries)
# The game reports errors by exceptions; the browser's own exception handling is the fast one.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
