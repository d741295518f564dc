package com.kestu.media.effects.filters;

import java.util.Arrays;
import java.util.Collections;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

/**
 * One parameter of a registered filter as the engine's catalogue describes it: its name and
 * type code (a {@code FilterEntry.TYPE_} constant), the elements an array holds, what it does,
 * the value a new filter holds, the range or the choices that are meaningful, and a value that
 * shows plainly what it does. Immutable.
 */
public final class ParameterDescription {
  private final String name;
  private final int type;
  private final int count;
  private final String description;
  private final String defaultValue;
  private final double minimum;
  private final double maximum;
  private final Map<Integer, String> choices;
  private final String showcase;
  private final boolean inherited;

  ParameterDescription(String name, int type, int count, String description, String defaultValue, double minimum,
      double maximum, int[] choiceValues, String[] choiceMeanings, String showcase, boolean inherited) {
    this.name = name;
    this.type = type;
    this.count = count;
    this.description = description;
    this.defaultValue = defaultValue;
    this.minimum = minimum;
    this.maximum = maximum;
    Map<Integer, String> byValue = new LinkedHashMap<>();
    for (int i = 0; i < choiceValues.length; i++) {
      byValue.put(choiceValues[i], choiceMeanings[i]);
    }
    this.choices = Collections.unmodifiableMap(byValue);
    this.showcase = showcase;
    this.inherited = inherited;
  }

  /** The parameters of the filter registered as {@code filterName} for {@code renderType}. */
  static List<ParameterDescription> of(int renderType, String filterName) {
    ParameterDescription[] described = nativeDescribe(renderType, filterName);
    if (described == null) {
      throw new IllegalStateException("the catalogue does not describe \"" + filterName + "\"");
    }
    return Collections.unmodifiableList(Arrays.asList(described));
  }

  public String getName() {
    return name;
  }

  /** The type code, as {@link FilterEntry#getParameterType} reports it. */
  public int getType() {
    return type;
  }

  /** The elements an array parameter reads; 1 for any other. */
  public int getCount() {
    return count;
  }

  /** One line: what the value does. */
  public String getDescription() {
    return description;
  }

  /**
   * The value a new filter holds, as text ("1.0"; array elements separated by commas); null
   * for a table, which has none.
   */
  public String getDefaultValue() {
    return defaultValue;
  }

  /** The least meaningful value of each element; negative infinity when there is none. */
  public double getMinimum() {
    return minimum;
  }

  /** The greatest meaningful value of each element; positive infinity when there is none. */
  public double getMaximum() {
    return maximum;
  }

  /** The values that select something, with what each selects; empty for other parameters. */
  public Map<Integer, String> getChoices() {
    return choices;
  }

  /** A value that shows plainly what the parameter does, as text; null to show the default. */
  public String getShowcase() {
    return showcase;
  }

  /** Whether every filter of its back end takes it (from the back end's base). */
  public boolean isInherited() {
    return inherited;
  }

  @Override
  public String toString() {
    return name + " (type " + type + (count > 1 ? "[" + count + "]" : "") + ", default " + defaultValue + "): "
        + description;
  }

  static native ParameterDescription[] nativeDescribe(int renderType, String filterName);
}
