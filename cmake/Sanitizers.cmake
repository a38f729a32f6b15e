# The CI runs the whole suite once more under ASan and UBSan.
if(SS_SANITIZE)
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer -fno-sanitize-recover=undefined,float-cast-overflow)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()
# The fuzzers' coverage hooks in every library they exercise.
if(SS_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
