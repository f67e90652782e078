# ghast_apply_options(target): the project's warning set and sanitizer switches.
function(ghast_apply_options target)
  # -Wrestrict misfires on std::string concatenation at -O3 with g++ 12 (GCC bug 105329).
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers
    -Wno-restrict)
  if(GHAST_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # Sanitizer instrumentation misleads g++ 12's flow analysis into false buffer-size warnings.
  if(GHAST_SANITIZE)
    target_compile_options(${target} PRIVATE -Wno-stringop-overflow -Wno-array-bounds
      -Wno-maybe-uninitialized)
  endif()
endfunction()

if(GHAST_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
