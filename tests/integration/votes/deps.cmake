set(ORV_TEST_LIBS orv_app orv_host orv_demo PkgConfig::HTTPLIB)
