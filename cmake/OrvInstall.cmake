# Install rules: the plug-in where Linux VST 2.4 hosts look, the renderer, its manual page and
# the documents. Images and fonts live inside the plug-in, so nothing else has to go beside it.
#   cmake --install build/linux --prefix ~/.local   (or /usr/local, or DESTDIR=... for packages)
if(WIN32)
  install(TARGETS OrvMorix LIBRARY DESTINATION vst RUNTIME DESTINATION vst)
  install(FILES README.md LICENSE THIRD-PARTY.md DESTINATION doc)
  return()
endif()

# <prefix>/lib/vst: Ardour, Reaper and Bitwig scan /usr/lib/vst, /usr/local/lib/vst and ~/.vst;
# a prefix of ~/.local needs ~/.local/lib/vst added to the host's VST path.
set(ORV_VST_FOLDER lib/vst CACHE STRING "Folder under the install prefix for the VST 2.4 plug-in")
install(TARGETS OrvMorix LIBRARY DESTINATION ${ORV_VST_FOLDER})
if(TARGET orvmorix-render)
  install(TARGETS orvmorix-render RUNTIME DESTINATION bin)
  install(FILES ${ORV_RENDER_MAN_PAGE} DESTINATION share/man/man1)
endif()
install(FILES README.md LICENSE THIRD-PARTY.md DESTINATION share/doc/orvmorix)
