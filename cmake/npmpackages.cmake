# Packages from the npm registry, installed by `npm ci` exactly as a lockfile pins them.
#
#   eulersolver_npm_ci(TARGET NPM DIRECTORY SOURCE_DIR COMMENT)
#
# installs the packages of SOURCE_DIR's package.json and package-lock.json in DIRECTORY/node_modules
# with the npm program NPM, as the target TARGET of the default build, again whenever either changes.
function(eulersolver_npm_ci target npm directory source_dir comment)
  set(stamp ${directory}/node_modules/.package-lock.json)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E copy ${source_dir}/package.json ${source_dir}/package-lock.json ${directory}
    COMMAND ${npm} ci --no-audit --no-fund --ignore-scripts
    WORKING_DIRECTORY ${directory}
    DEPENDS ${source_dir}/package.json ${source_dir}/package-lock.json
    COMMENT "${comment}")
  file(MAKE_DIRECTORY ${directory})
  add_custom_target(${target} ALL DEPENDS ${stamp})
endfunction()
