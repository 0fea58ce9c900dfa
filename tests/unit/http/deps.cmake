set(ORV_TEST_LIBS orv_sys PkgConfig::ZLIB)
