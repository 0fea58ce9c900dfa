set(ORV_TEST_LIBS orv_app)
