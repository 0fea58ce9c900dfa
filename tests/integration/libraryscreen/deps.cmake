set(ORV_TEST_LIBS orv_app orv_demo)
add_dependencies(${target} resources_history_seed)
