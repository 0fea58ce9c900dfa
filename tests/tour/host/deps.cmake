set(ORV_TEST_LIBS orv_host orv_demo)
