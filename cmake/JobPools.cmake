# Compiling a batch of sources, or linking a test program, takes up to about 1.5 GB here, and
# twice that under the sanitizers. One job per core would run a machine with many cores out of
# memory, and the kernel then kills the compiler without a message. Ninja runs compile and link
# jobs together only as far as memory holds them; ORVANE_JOB_MEMORY_MB is what one job may take.
set(ORVANE_JOB_MEMORY_MB 2048 CACHE STRING "Memory one compile or link job may take (MB)")

cmake_host_system_information(RESULT orvane_memory_mb QUERY TOTAL_PHYSICAL_MEMORY)
# A container's memory limit can be below what the machine has.
foreach(limit_file /sys/fs/cgroup/memory.max /sys/fs/cgroup/memory/memory.limit_in_bytes)
    if(EXISTS ${limit_file})
        file(STRINGS ${limit_file} limit_bytes LIMIT_COUNT 1)
        # "max", or a huge number, means no limit; CMake's integers end at 2^63.
        if(limit_bytes MATCHES "^[0-9]+$" AND limit_bytes LESS 1099511627776)
            math(EXPR limit_mb "${limit_bytes} / 1048576")
            if(limit_mb LESS orvane_memory_mb)
                set(orvane_memory_mb ${limit_mb})
            endif()
        endif()
    endif()
endforeach()

# Leave room for the system and the build tool itself.
math(EXPR orvane_memory_jobs "(${orvane_memory_mb} - 2048) / ${ORVANE_JOB_MEMORY_MB}")
if(orvane_memory_jobs LESS 1)
    set(orvane_memory_jobs 1)
endif()
message(STATUS "Compile and link jobs at once: at most ${orvane_memory_jobs} (${orvane_memory_mb} MB)")
set_property(GLOBAL APPEND PROPERTY JOB_POOLS orvane_memory=${orvane_memory_jobs})
set(CMAKE_JOB_POOL_COMPILE orvane_memory)
set(CMAKE_JOB_POOL_LINK orvane_memory)
