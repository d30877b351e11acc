# The bottom layer: the runtime with its task scheduler and blocking pool, the
# async lock, console output, errors, the strict JSON reader, UTF-8 and the
# large buffers a thread keeps for its next calls.
list(APPEND QUILLFEN_CORE_SOURCES
  src/common/async_rw_lock.hpp src/common/async_rw_lock.cpp
  src/common/console.hpp src/common/console.cpp
  src/common/error.hpp src/common/error.cpp
  src/common/json_reader.hpp src/common/json_reader.cpp
  src/common/runtime.hpp src/common/runtime.cpp
  src/common/spare_buffers.hpp
  src/common/spin_wait.hpp
  src/common/task_scheduler.hpp src/common/task_scheduler.cpp
  src/common/utf8.hpp src/common/utf8.cpp)
