# Finishes the site once the game and the page's files are in it: icons, manifest, the page's
# security policy, and the service worker with the hashed list of every file.
# Looked for at every configure, not kept in the cache, so a change of Node needs no make clean.
unset(TESELAS_NODE CACHE)
find_program(TESELAS_NODE node REQUIRED NO_CMAKE_FIND_ROOT_PATH NO_CACHE)
add_custom_target(site_finished ALL
  COMMAND "${TESELAS_NODE}" "${CMAKE_SOURCE_DIR}/tools/web/finish-site.mjs" "${TESELAS_SITE_DIR}"
  COMMENT "Finishing the site for installing and offline play"
  VERBATIM)
add_dependencies(site_finished teselas site)
