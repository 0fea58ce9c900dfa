set(ORV_TEST_LIBS orv_gfx PkgConfig::CAIRO)
