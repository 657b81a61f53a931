/* A library with one thread-local variable: loaded with dlopen, its variable lives in a block
   of dynamic TLS, which glibc allocates with malloc when a thread first reaches it. */
_Thread_local int tde_thread_local_counter;

int* TdeThreadLocalCounter(void) { return &tde_thread_local_counter; }
