/* The routines of today's interface, without the old SVID error handling. */
#define LIBM_SVID_COMPAT 0
