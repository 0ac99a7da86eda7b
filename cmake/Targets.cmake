# Sets VARIABLE to the C++ sources that lie directly in the given folders.
function(kestrel_sources VARIABLE)
    list(TRANSFORM ARGN APPEND /*.cpp OUTPUT_VARIABLE patterns)
    file(GLOB sources CONFIGURE_DEPENDS ${patterns})
    set(${VARIABLE} ${sources} PARENT_SCOPE)
endfunction()

# A stand-in library: shared, so that the module and its host see one copy of its state.
# Only its include/ folder is visible to those who link it.
function(kestrel_platform_library NAME)
    kestrel_sources(sources Src)
    add_library(${NAME} SHARED ${sources})
    target_include_directories(${NAME} PUBLIC include)
    # Its worker threads may outlive a dlclose of the module that brought it in.
    target_link_options(${NAME} PRIVATE LINKER:-z,nodelete)
endfunction()
