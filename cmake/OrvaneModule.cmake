# orvane_module(<name> [DEPS <targets>...] [EXCLUDE <files>...])
# One static library per module folder, made of every source under it. A module without
# sources yet is an interface library, so the layering already holds.
function(orvane_module name)
    cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    foreach(excluded ${ARG_EXCLUDE})
        list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
    endforeach()
    set(target orvane_${name})
    if(sources)
        add_library(${target} STATIC ${sources})
        target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
        target_link_libraries(${target} PUBLIC ${ARG_DEPS})
        # Every module precompiles the same header, so the first module's copy serves them all
        # rather than each keeping its own (over a hundred megabytes apiece when sanitized). A
        # module's own definitions therefore go on the files that read them, not on the module.
        get_property(pch_owner GLOBAL PROPERTY ORVANE_MODULE_PCH)
        if(pch_owner)
            target_precompile_headers(${target} REUSE_FROM ${pch_owner})
        else()
            target_precompile_headers(${target} PRIVATE <cmake/pch.h>)
            set_property(GLOBAL PROPERTY ORVANE_MODULE_PCH ${target})
        endif()
        if(ORVANE_UNITY_BUILD)
            set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
            # A batch includes its files, so a coroutine frame holding a file's own local type
            # looks, to this warning, like a header leaking it; each file is still its own.
            target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
        endif()
        # Product code spells out its text conversions; tests may use plain literals.
        target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_URL_CAST_FROM_STRING)
    else()
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
        target_link_libraries(${target} INTERFACE ${ARG_DEPS})
    endif()
    add_library(orvane::${name} ALIAS ${target})
endfunction()
