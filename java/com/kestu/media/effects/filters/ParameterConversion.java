package com.kestu.media.effects.filters;

/**
 * Converts a Java value to the type a filter parameter takes, where the value fits: a finite
 * number in range, and a whole number for an integer parameter.
 */
final class ParameterConversion {
  private ParameterConversion() {}

  static boolean fitsInt(double value) {
    return value == Math.rint(value) && value >= Integer.MIN_VALUE && value <= Integer.MAX_VALUE;
  }

  static boolean fitsFloat(double value) {
    return Math.abs(value) <= Float.MAX_VALUE;
  }

  static boolean fitsDouble(double value) {
    return !Double.isNaN(value) && !Double.isInfinite(value);
  }

  /** Whether every value fits {@code type} (an integer, float or double code, scalar or array). */
  static boolean allFit(int type, double[] values) {
    for (double value : values) {
      if (!fits(type, value)) {
        return false;
      }
    }
    return true;
  }

  static boolean fits(int type, double value) {
    switch (type) {
      case FilterEntry.TYPE_INTEGER:
      case FilterEntry.TYPE_INTEGER_ARRAY:
        return fitsInt(value);
      case FilterEntry.TYPE_FLOAT:
      case FilterEntry.TYPE_FLOAT_ARRAY:
        return fitsFloat(value);
      case FilterEntry.TYPE_DOUBLE:
      case FilterEntry.TYPE_DOUBLE_ARRAY:
        return fitsDouble(value);
      default:
        return false;
    }
  }

  static int[] toInts(double[] values) {
    int[] result = new int[values.length];
    for (int i = 0; i < values.length; i++) {
      result[i] = (int) values[i];
    }
    return result;
  }

  static float[] toFloats(double[] values) {
    float[] result = new float[values.length];
    for (int i = 0; i < values.length; i++) {
      result[i] = (float) values[i];
    }
    return result;
  }

  static double[] ofInts(int[] values) {
    double[] result = new double[values.length];
    for (int i = 0; i < values.length; i++) {
      result[i] = values[i];
    }
    return result;
  }

  static double[] ofFloats(float[] values) {
    double[] result = new double[values.length];
    for (int i = 0; i < values.length; i++) {
      result[i] = values[i];
    }
    return result;
  }

  /** What a parameter of {@code type} takes, for messages; {@code count} is -1 when unknown. */
  static String accepted(int type, int count) {
    String elements = count >= 0 ? " of " + count + " elements" : "";
    switch (type) {
      case FilterEntry.TYPE_BOOLEAN:
        return "a boolean";
      case FilterEntry.TYPE_BOOLEAN_ARRAY:
        return "a boolean[]" + elements;
      case FilterEntry.TYPE_INTEGER:
        return "an int (or a float or double holding a whole number in int range)";
      case FilterEntry.TYPE_INTEGER_ARRAY:
        return "an int[]" + elements + " (or a float[] or double[] of whole numbers in int range)";
      case FilterEntry.TYPE_FLOAT:
        return "a finite float (or an int, or a finite double in float range)";
      case FilterEntry.TYPE_FLOAT_ARRAY:
        return "a float[]" + elements + " of finite values (or an int[], or a double[] in float range)";
      case FilterEntry.TYPE_DOUBLE:
        return "a finite double (or a float or an int)";
      case FilterEntry.TYPE_DOUBLE_ARRAY:
        return "a double[]" + elements + " of finite values (or a float[] or an int[])";
      case FilterEntry.TYPE_LONG:
        return "a FilterTable of " + FilterTable.LEVELS + " x " + FilterTable.LEVELS + " x " + FilterTable.LEVELS
            + " levels";
      default:
        return "a value of type code " + type;
    }
  }
}
