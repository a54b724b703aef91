# The browser's game: gridfire.js + gridfire.wasm + gridfire.data (the font subset, the sounds and
# the shipped data files), loaded by our web/index.html.
file(GLOB web_game_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/*.cpp)
add_executable(gridfire ${web_game_srcs})
target_link_libraries(gridfire PRIVATE gridfire_game gridfire_debug_imgui gridfire_debug gridfire_ui gridfire_match gridfire_app gridfire_services gridfire_storage
                      gridfire_engine_web gridfire_assets gridfire_sim)
target_compile_definitions(gridfire PRIVATE GRIDFIRE_BUILD_RESOURCES="/resources")
add_dependencies(gridfire gridfire_font)
target_link_options(gridfire PRIVATE
  -sUSE_GLFW=3 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -lopenal -lidbfs.js
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sEXPORTED_RUNTIME_METHODS=UTF8ToString,stringToUTF8,lengthBytesUTF8 -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -sENVIRONMENT=web
  # The smallest download: binaryen's size passes over the linked module, the small allocator.
  -Oz -sMALLOC=emmalloc
  "SHELL:--preload-file ${CMAKE_BINARY_DIR}/resources/Fonts@/resources/Fonts"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/resources/Audio@/resources/Audio"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/data@/data")
