set(ORV_TEST_LIBS orv_app)
add_dependencies(${target} resources_history_seed)
