set(ORV_TEST_LIBS orv_app orv_demo)
