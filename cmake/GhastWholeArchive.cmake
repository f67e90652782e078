# ghast_link_whole(target lib...): links each static library whole into `target`. The content
# layer's registrations (GHAST_REGISTER_* in .cpp files nobody calls) live in static
# initialisers, which a plain archive link would drop.
function(ghast_link_whole target)
  foreach(lib IN LISTS ARGN)
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
    # Other targets in the link (the test fixtures, the game library) name the same archive
    # plainly; the override makes every mention the whole-archive one, linked once.
    set_property(TARGET ${target} PROPERTY LINK_LIBRARY_OVERRIDE_${lib} WHOLE_ARCHIVE)
  endforeach()
endfunction()
