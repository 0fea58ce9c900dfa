set(ORV_TEST_LIBS orv_sys)
# The main road plays twice through the program, about 35 s a pass without sanitizers.
set(ORV_TEST_TIMEOUT 300)
