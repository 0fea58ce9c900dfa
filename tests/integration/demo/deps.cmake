set(ORV_TEST_LIBS orv_demo PkgConfig::HTTPLIB)
