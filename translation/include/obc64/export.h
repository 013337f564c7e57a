/* Symbol visibility of obc64's exported interface. */
#ifndef OBC64_EXPORT_H_
#define OBC64_EXPORT_H_

#define OBC_EXPORT __attribute__((visibility("default")))

#endif /* OBC64_EXPORT_H_ */
