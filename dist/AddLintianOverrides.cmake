# Run by cpack after the install into its staging folder: puts the package's
# lintian overrides where lintian looks for them.
set(folder ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/share/lintian/overrides)
file(MAKE_DIRECTORY ${folder})
file(COPY_FILE ${CMAKE_CURRENT_LIST_DIR}/lintian-overrides ${folder}/raycaster)
file(CHMOD ${folder}/raycaster PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
