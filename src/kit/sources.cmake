# The shooter kit (kit/fps) and the runner template (kit/runner).
list(APPEND GHAST_GAME_SOURCES
)
include(kit/fps/sources.cmake OPTIONAL)
