set(ORV_TEST_LIBS orv_app)
# The history tests read the seed file the library ships.
add_dependencies(${target} resources_history_seed)
