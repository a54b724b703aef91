# The browser build (emscripten). scripts/web.sh prepares GRIDFIRE_WEB_THIRD_PARTY: Bullet and
# Dear ImGui compiled from Debian's source packages, and a folder of symlinks to the header-only
# libraries (GLM, stb, FlatBuffers) so that the host's /usr/include never reaches the compiler.
set(GRIDFIRE_WEB_THIRD_PARTY "" CACHE PATH "build-web/third_party prepared by scripts/web.sh")
if(NOT IS_DIRECTORY "${GRIDFIRE_WEB_THIRD_PARTY}/headers")
  message(FATAL_ERROR "GRIDFIRE_WEB_THIRD_PARTY has no headers/ folder: build the web version with scripts/web.sh")
endif()
set(web_headers ${GRIDFIRE_WEB_THIRD_PARTY}/headers)
include_directories(SYSTEM ${web_headers} ${CMAKE_CURRENT_LIST_DIR}/web-compat)

# The names the desktop build gets from find_package and pkg-config.
add_library(glm::glm INTERFACE IMPORTED)
add_library(PkgConfig::STB INTERFACE IMPORTED)
set_target_properties(PkgConfig::STB PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${web_headers}/stb)

add_library(gridfire_bullet STATIC IMPORTED)
set_target_properties(gridfire_bullet PROPERTIES IMPORTED_LOCATION ${GRIDFIRE_WEB_THIRD_PARTY}/lib/libBullet.a
                      INTERFACE_INCLUDE_DIRECTORIES ${GRIDFIRE_WEB_THIRD_PARTY}/include/bullet)
add_library(gridfire_imgui STATIC IMPORTED)
set_target_properties(gridfire_imgui PROPERTIES IMPORTED_LOCATION ${GRIDFIRE_WEB_THIRD_PARTY}/lib/libimgui.a
                      INTERFACE_INCLUDE_DIRECTORIES ${GRIDFIRE_WEB_THIRD_PARTY}/include/imgui
                      INTERFACE_COMPILE_DEFINITIONS IMGUI_IMPL_OPENGL_ES3)




# Routines hand over to the routine they await by a tail call (C++20 symmetric transfer); this
# compiler can only emit it as WebAssembly's tail call, which current phone browsers run.
add_compile_options(-mtail-call -Wno-deprecated-experimental-coroutine)
add_link_options(-mtail-call)
