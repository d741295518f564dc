// Registration of the native methods of the four Java classes.
#pragma once

#include <jni.h>

// Registers `count` methods on the class named `className` (found with FindClass);
// 0 on success, -1 when the class is missing or the VM refuses the table.
int jniRegisterNativeMethods(JNIEnv* env, const char* className, const JNINativeMethod* methods, int count);

// Registers each of `count` further methods that the class may lack (an older class that
// declares only the described natives still loads); silent, and never fails.
void registerOptionalNatives(JNIEnv* env, const char* className, const JNINativeMethod* methods, int count);

// Each registers the natives of its class; the result of jniRegisterNativeMethods.
int register_filter_table(JNIEnv* env);
int register_render_engine(JNIEnv* env);
int register_render_object(JNIEnv* env);
int register_filter_entry(JNIEnv* env);

// Not among the described classes: FilterChain's natives, registered as optional after the
// four, so that a VM without the class loads the library as before.
void register_filter_chain(JNIEnv* env);
// The same for the lattice interchange natives of FilterTable (.cube, HALD and tile
// images) and for ParameterDescription's schema native.
void register_filter_table_io(JNIEnv* env);
void register_parameter_description(JNIEnv* env);
