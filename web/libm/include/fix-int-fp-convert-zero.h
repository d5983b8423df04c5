/* Converting the integer 0 gives +0. */
#define FIX_INT_FP_CONVERT_ZERO 0
