# The browser build (configure preset "web"): build/web/site/ holds index.html, the page's script and
# style, teselas.js and teselas.wasm, and the assets with their index.
set(TESELAS_SITE_DIR "${CMAKE_BINARY_DIR}/site")

# Header-only libraries of the system, without the rest of its include folder.
set(WEB_INCLUDE "${CMAKE_BINARY_DIR}/include")
file(MAKE_DIRECTORY "${WEB_INCLUDE}")
file(CREATE_LINK /usr/include/SimpleIni.h "${WEB_INCLUDE}/SimpleIni.h" SYMBOLIC)
file(CREATE_LINK /usr/include/nlohmann "${WEB_INCLUDE}/nlohmann" SYMBOLIC)

# No run-time type information: nothing asks for it, and std::function's names of every lambda go.
set(WEB_FLAGS -Oz -flto -fwasm-exceptions -fno-rtti)
file(GLOB WEB_SOURCES CONFIGURE_DEPENDS runtime/*.cpp runtime/web/*.cpp state/*.cpp puzzle/*.cpp hint/*.cpp
     screens/*.cpp ads/*.cpp game/*.cpp app/*.cpp)
list(FILTER WEB_SOURCES EXCLUDE REGEX ".*/app/(main|DesktopBackend)\\.cpp$")
add_executable(teselas ${WEB_SOURCES})
target_include_directories(teselas PRIVATE "${CMAKE_SOURCE_DIR}")
target_include_directories(teselas SYSTEM PRIVATE "${WEB_INCLUDE}")
target_compile_options(teselas PRIVATE ${WEB_FLAGS})
target_compile_definitions(teselas PRIVATE
  SI_NO_CONVERSION
  TESELAS_VERSION="${PROJECT_VERSION}"
  TESELAS_STORE_HOST="${TESELAS_STORE_HOST}"
  TESELAS_AD_APP_ID="${TESELAS_AD_APP_ID}"
  TESELAS_AD_BANNER_ID="${TESELAS_AD_BANNER_ID}"
  TESELAS_ASSETS_BUILD_DIR="assets")
set(WEB_LIBRARY "${CMAKE_SOURCE_DIR}/runtime/web/library.js")
set(WEB_ACCESS_LIBRARY "${CMAKE_SOURCE_DIR}/runtime/web/access.js")
set(WEB_STORAGE_LIBRARY "${CMAKE_SOURCE_DIR}/runtime/web/storage.js")
set(WEB_STAGE_LIBRARY "${CMAKE_SOURCE_DIR}/runtime/web/stage.js")
set(WEB_NUMBER_LIBRARY "${CMAKE_SOURCE_DIR}/runtime/web/number.js")
target_link_options(teselas PRIVATE ${WEB_FLAGS}
  -sMALLOC=emmalloc
  -sENVIRONMENT=web
  -sFILESYSTEM=0
  -sALLOW_MEMORY_GROWTH=1
  -sDYNAMIC_EXECUTION=0
  # Every browser that runs WebAssembly exceptions has TextDecoder: its fallback is dead code.
  -sTEXTDECODER=2
  # Only what the page hands the runtime (web/page.js); the rest of Module is the game's own.
  "-sINCOMING_MODULE_JS_API=[print,printErr,instantiateWasm,onAbort]"
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_teselas_frame,_teselas_dump,_teselas_asleep,_teselas_skip,_teselas_stirred
  "--js-library=${WEB_LIBRARY}"
  "--js-library=${WEB_ACCESS_LIBRARY}"
  "--js-library=${WEB_STORAGE_LIBRARY}"
  "--js-library=${WEB_STAGE_LIBRARY}"
  "--js-library=${WEB_NUMBER_LIBRARY}")
# The code's script minified once linked, when esbuild is installed (emcc leaves its names long).
# The module optimised once more after emcc's last passes, to a fixed point (0.7 KB less gzipped);
# with the features emcc itself gives wasm-opt, so nothing newer is asked of the browser.
unset(TESELAS_NODE CACHE)
find_program(TESELAS_NODE node REQUIRED NO_CMAKE_FIND_ROOT_PATH NO_CACHE)
unset(TESELAS_WASM_OPT CACHE)
find_program(TESELAS_WASM_OPT wasm-opt REQUIRED NO_CMAKE_FIND_ROOT_PATH NO_CACHE)
add_custom_command(TARGET teselas POST_BUILD
  COMMAND "${TESELAS_NODE}" "${CMAKE_SOURCE_DIR}/tools/web/minify.mjs" "${TESELAS_SITE_DIR}/teselas.js"
  COMMAND "${TESELAS_WASM_OPT}" --mvp-features --enable-exception-handling -Oz --converge
          "${TESELAS_SITE_DIR}/teselas.wasm" -o "${TESELAS_SITE_DIR}/teselas.wasm"
  VERBATIM)
set_target_properties(teselas PROPERTIES
  SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY "${TESELAS_SITE_DIR}"
  LINK_DEPENDS "${WEB_LIBRARY};${WEB_ACCESS_LIBRARY};${WEB_STORAGE_LIBRARY};${WEB_STAGE_LIBRARY};${WEB_NUMBER_LIBRARY}")

# The page's own files and the assets, laid out again whenever they change (the tool skips what has not).
add_custom_target(site ALL
  COMMAND /usr/bin/python3 "${CMAKE_SOURCE_DIR}/tools/build_web_site.py" "${CMAKE_SOURCE_DIR}" "${TESELAS_SITE_DIR}"
  COMMENT "Laying out the site in ${TESELAS_SITE_DIR}"
  VERBATIM)
