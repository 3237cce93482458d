# Applies DMX_SANITIZE to every target of the project.
if(DMX_SANITIZE)
    add_compile_options(-fsanitize=${DMX_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=${DMX_SANITIZE})
endif()
